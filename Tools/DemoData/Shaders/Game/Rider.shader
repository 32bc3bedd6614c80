// The rider and its bike: a colour lit by the main light and the ambient, with fog.
Shader "Game/Rider" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
		[HideInInspector] _Shine ("Shine", Range (0.01, 1)) = 0.2
	}
	SubShader {
		Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
		LOD 150
		Pass {
			Name "FORWARD"
			Tags { "LightMode" = "ForwardBase" }
			Program "vp" {
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Vector 0 [_WorldSpaceLightPos0]
					Vector 1 [_LightColor0]
					Vector 2 [glstate_lightmodel_ambient]
					Vector 3 [_Color]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform lowp vec4 _Color;
varying lowp vec4 xlv_COLOR;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  highp vec3 normal = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  lowp float diffuse = max (0.0, dot (normal, _WorldSpaceLightPos0.xyz));
  xlv_COLOR = vec4 (_Color.rgb * (glstate_lightmodel_ambient.rgb * 2.0 + _LightColor0.rgb * diffuse), _Color.a);
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main ()
{
  gl_FragColor = xlv_COLOR;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Vector 0 [_WorldSpaceLightPos0]
					Vector 1 [_LightColor0]
					Vector 2 [glstate_lightmodel_ambient]
					Vector 3 [_Color]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform lowp vec4 _Color;
out lowp vec4 xlv_COLOR;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  highp vec3 normal = normalize ((_Object2World * vec4 (_glesNormal, 0.0)).xyz);
  lowp float diffuse = max (0.0, dot (normal, _WorldSpaceLightPos0.xyz));
  xlv_COLOR = vec4 (_Color.rgb * (glstate_lightmodel_ambient.rgb * 2.0 + _LightColor0.rgb * diffuse), _Color.a);
}
#endif
#ifdef FRAGMENT
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = xlv_COLOR;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" } "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "LIGHTMAP_OFF" } "!!GLES3" }
			}
		}
	}
	// Vertex lighting by the fixed-function path.
	SubShader {
		Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
		LOD 100
		Pass {
			Tags { "LightMode" = "Vertex" }
			Material { Diffuse [_Color] Ambient [_Color] }
			Lighting On
		}
	}
	Fallback "Unlit/Texture"
}
