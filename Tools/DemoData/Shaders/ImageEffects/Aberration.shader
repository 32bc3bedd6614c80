// Chromatic aberration. Pass 0 copies (the vignette's half-size image); pass 1 moves red
// outward and blue inward towards the edges by "_RadialAberration"; pass 2 also blurs green
// along the radius by "_AxialAberration". Both weigh the shift by brightness x "_LumaFactor".
Shader "Hidden/ImageEffects/Aberration" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragColor = texture2D (_MainTex, xlv_TEXCOORD0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = texture (_MainTex, xlv_TEXCOORD0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _RadialAberration;
uniform highp float _AxialAberration;
uniform highp float _LumaFactor;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 d = xlv_TEXCOORD0 - 0.5;
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float w = clamp (dot (c.rgb, vec3 (0.22, 0.707, 0.071)) * _LumaFactor, 0.0, 1.0);
  highp vec2 shift = d * dot (d, d) * _RadialAberration * 0.25 * w;
  c.r = texture2D (_MainTex, xlv_TEXCOORD0 + shift).r;
  c.b = texture2D (_MainTex, xlv_TEXCOORD0 - shift).b;
  gl_FragColor = c;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _RadialAberration;
uniform highp float _AxialAberration;
uniform highp float _LumaFactor;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 d = xlv_TEXCOORD0 - 0.5;
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  highp float w = clamp (dot (c.rgb, vec3 (0.22, 0.707, 0.071)) * _LumaFactor, 0.0, 1.0);
  highp vec2 shift = d * dot (d, d) * _RadialAberration * 0.25 * w;
  c.r = texture (_MainTex, xlv_TEXCOORD0 + shift).r;
  c.b = texture (_MainTex, xlv_TEXCOORD0 - shift).b;
  _glesFragColor = c;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _RadialAberration;
uniform highp float _AxialAberration;
uniform highp float _LumaFactor;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 d = xlv_TEXCOORD0 - 0.5;
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float w = clamp (dot (c.rgb, vec3 (0.22, 0.707, 0.071)) * _LumaFactor, 0.0, 1.0);
  highp vec2 shift = d * dot (d, d) * _RadialAberration * 0.25 * w;
  c.r = texture2D (_MainTex, xlv_TEXCOORD0 + shift).r;
  c.b = texture2D (_MainTex, xlv_TEXCOORD0 - shift).b;
  highp vec2 axial = d * _AxialAberration * 0.02 * w;
  c.g = (c.g + texture2D (_MainTex, xlv_TEXCOORD0 - axial).g + texture2D (_MainTex, xlv_TEXCOORD0 + axial).g) / 3.0;
  gl_FragColor = c;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _RadialAberration;
uniform highp float _AxialAberration;
uniform highp float _LumaFactor;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 d = xlv_TEXCOORD0 - 0.5;
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  highp float w = clamp (dot (c.rgb, vec3 (0.22, 0.707, 0.071)) * _LumaFactor, 0.0, 1.0);
  highp vec2 shift = d * dot (d, d) * _RadialAberration * 0.25 * w;
  c.r = texture (_MainTex, xlv_TEXCOORD0 + shift).r;
  c.b = texture (_MainTex, xlv_TEXCOORD0 - shift).b;
  highp vec2 axial = d * _AxialAberration * 0.02 * w;
  c.g = (c.g + texture (_MainTex, xlv_TEXCOORD0 - axial).g + texture (_MainTex, xlv_TEXCOORD0 + axial).g) / 3.0;
  _glesFragColor = c;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
