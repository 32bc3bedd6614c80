// The ground strip: a tiled texture tinted by a colour, under the scene's fog.
Shader "Game/Ground" {
	Properties {
		_Color ("Tint", Color) = (0.8, 0.9, 0.7, 1)
		_MainTex ("Ground (RGB)", 2D) = "gray" {}
	}
	SubShader {
		Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
		Pass {
			Name "BASE"
			Cull Back
			Material { Diffuse [_Color] Ambient [_Color] }
			Lighting Off
			SetTexture [_MainTex] { ConstantColor [_Color] Combine texture * constant, texture }
		}
	}
	Fallback "Unlit/Texture"
}
