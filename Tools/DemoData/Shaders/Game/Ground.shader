// The ground strip: a tiled texture tinted by a colour, lit by the main light and the ambient
// that the game's light feeder writes as global properties (LightShaderNames in the game's
// scripts): "_FedMainLightColor" (colour × intensity), "_FedMainLightDir" (towards the light),
// "_FedAmbient" (the ambient at half strength).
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
			Lighting Off
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_FedMainLightColor]
					Vector 1 [_FedMainLightDir]
					Vector 2 [_FedAmbient]
					Vector 3 [_Color]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _FedMainLightColor;
uniform highp vec4 _FedMainLightDir;
uniform highp vec4 _FedAmbient;
uniform lowp vec4 _Color;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  highp vec3 normal = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec3 towards = _FedMainLightDir.xyz;
  highp float diffuse = dot (towards, towards) > 0.0 ? max (0.0, dot (normal, normalize (towards))) : 0.0;
  xlv_COLOR = vec4 (clamp (_Color.rgb * (_FedAmbient.rgb * 2.0 + _FedMainLightColor.rgb * diffuse), 0.0, 1.0), _Color.a);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragColor = texture2D (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Vector 0 [_FedMainLightColor]
					Vector 1 [_FedMainLightDir]
					Vector 2 [_FedAmbient]
					Vector 3 [_Color]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _FedMainLightColor;
uniform highp vec4 _FedMainLightDir;
uniform highp vec4 _FedAmbient;
uniform lowp vec4 _Color;
out lowp vec4 xlv_COLOR;
out mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  highp vec3 normal = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  highp vec3 towards = _FedMainLightDir.xyz;
  highp float diffuse = dot (towards, towards) > 0.0 ? max (0.0, dot (normal, normalize (towards))) : 0.0;
  xlv_COLOR = vec4 (clamp (_Color.rgb * (_FedAmbient.rgb * 2.0 + _FedMainLightColor.rgb * diffuse), 0.0, 1.0), _Color.a);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in lowp vec4 xlv_COLOR;
in mediump vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = texture (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES3" }
			}
		}
	}
	Fallback "Unlit/Texture"
}
